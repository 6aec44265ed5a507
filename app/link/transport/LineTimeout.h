#pragma once
// The serial line time-out as a scope: armed with the current reply
// time-out when the scope starts, disarmed when it ends, whatever way the
// read ends. It uses the link window's line timer.
class LineTimeoutScope {
 public:
  LineTimeoutScope();
  ~LineTimeoutScope();
  LineTimeoutScope(const LineTimeoutScope&) = delete;
  LineTimeoutScope& operator=(const LineTimeoutScope&) = delete;
};
