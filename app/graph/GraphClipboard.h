#pragma once
// Edit > Copy of the graph window: the plot framed in black, with its channel
// legend in the top-left corner, its value labels at the left and its date
// and time labels under it, on white, put on the clipboard as an image.
#include <QImage>

class GraphCore;

// The framed plot starts at (45, 20) of the image, which is 80 pixels wider
// and 60 higher than the plot. Value labels wider than the 40 pixels left of
// the labels' gap move the plot right, as far as the widest needs to stand
// whole in the image, and make the image as much wider.
inline constexpr int ClipPlotLeft = 45;
inline constexpr int ClipPlotTop = 20;

// The clipboard image of the current view. No cursors and no selection.
QImage makeClipboardImage(GraphCore& core);
// The legend: for each shown channel a square in its colour and "CH n",
// 50 pixels per entry and 18 per row, as many entries per row as fit the
// plot's width less 10 (at least one), drawn on a picture of the plot's size.
void drawClipLegend(GraphCore& core, QImage& picture);
// makeClipboardImage, then the clipboard's content replaced by it.
void copyGraphToClipboard(GraphCore& core);
