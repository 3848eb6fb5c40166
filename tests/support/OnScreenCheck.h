#pragma once
// Whether a window the program opened can be seen whole on its screen.

#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>

inline std::string Described(const QRect& r)
{
    return std::to_string(r.width()) + "x" + std::to_string(r.height()) + " at " + std::to_string(r.x()) + ","
           + std::to_string(r.y());
}

// The window, frame included, lies within the available area of its
// screen, and each of `parts` is shown within the window and the screen.
inline void ExpectWhollyOnScreen(const QWidget* window, std::initializer_list<const QWidget*> parts = {})
{
    const QRect area = window->screen()->availableGeometry();
    EXPECT_TRUE(area.contains(window->frameGeometry()))
        << window->objectName().toStdString() << " " << Described(window->frameGeometry());
    for (const QWidget* p : parts) {
        ASSERT_NE(p, nullptr);
        const QRect r(p->mapToGlobal(QPoint(0, 0)), p->size());
        EXPECT_TRUE(p->isVisible()) << p->objectName().toStdString();
        EXPECT_TRUE(window->geometry().contains(r) && area.contains(r))
            << p->objectName().toStdString() << " " << Described(r);
    }
}
