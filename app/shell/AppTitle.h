#pragma once
#include <QString>

// The program title: the main window's caption and the title of message boxes.
extern QString AppTitle;
