#pragma once
// Moving channels between the 16 slots and emptying slots: the Process
// menu's Order Channels and Delete Channels commands and the jobs the file
// job window runs for them.

// The reorder command: the order dialog, the data tables closed, the job,
// then the graph follows.
void mnuProcessMoveSub();
// The delete command: the delete dialog, the data tables closed, the job,
// then the graph follows.
void mnuProcessDeleteSub();

// The reorder job: every chosen slot's channel is copied to its DestCh and
// its own slot emptied (unless it is the destination of another move). The
// new arrangement is built aside and put in place in one step, so an error
// part-way leaves every slot as it was (and raises ChannelDataError).
bool OrderChannels();
// The delete job: every chosen slot is emptied.
bool DeleteChannels();
// After either job: the graph's channel set-up of every chosen slot (and, for
// a reorder, of its destination), then the graph re-reads its channels.
void reinitGraphChannels();
