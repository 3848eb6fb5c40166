#pragma once
// Windows open within the screen the program is on: at their usual size
// where that fits the screen's available area (the screen less its panels),
// smaller where it does not, and placed so that the whole window, frame
// included, can be seen.

#include <QMargins>
#include <QRect>
#include <QSize>

class QLayout;
class QWidget;

namespace onscreen {

// The frame a window manager puts around a window when none has been seen
// yet: borders and a title bar.
inline const QMargins kGuessedFrame(8, 32, 8, 8);

// Where a window goes. `wished` is the client area it would take (its usual
// size at the place it would open), `frame` what the frame adds around it,
// `least` the smallest client size its content allows. The size is bounded
// by what `available` leaves inside the frame (never below `least`); the
// frame keeps the centre it would have had, moved wholly into `available`.
// Where even `least` does not fit, the top left corner (the title bar) is
// the part kept in view. Returns the client area.
QRect Place(const QRect& available, const QMargins& frame, const QRect& wished, const QSize& least);

// The largest client area a window opened now can take: the available
// area of the screen it would open on, less its frame.
QSize Room(const QWidget* window);

// The height `layout` takes at the width `width` (its activated content:
// wrapped texts as tall as that width makes them).
int HeightFor(const QLayout* layout, int width);

// Gives the shown `window` the client size `size`, about the same centre,
// fitted into the available area of its screen as above.
void Resize(QWidget* window, const QSize& size);

// Places `window` this way each time the program shows it: the first time
// at its usual size centred over the window it was opened from (or on the
// screen), later where it was left, in both cases fitted into the
// available area of that screen. A maximised window is left as it is.
void KeepOnScreen(QWidget* window);

}  // namespace onscreen
