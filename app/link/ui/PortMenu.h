#pragma once
// The port items of a window's Communications menu follow the port choice.
class QWidget;

// Checks the item of CommPortNo among the seven port items that the window
// holds (found by name) and clears the others.
void setCommPortChecks(QWidget* window);
