// The size of the screen the windows open on, for code that lays out what a window will show without a window of
// its own (modules build no widgets).
#pragma once

#include <QSize>

// The primary screen's size in device-independent pixels; with no screen (a run without a desktop) the size
// layouts are drawn for, 1280x1024.
QSize nTamanhoTela();
