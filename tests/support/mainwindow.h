// SPDX-License-Identifier: GPL-3.0-or-later
// The main window over a TestBook, made as the program makes it and, given
// a date, started on it; while it lives it is the book's view.
#pragma once

#include "tests/support/scripted.h"
#include "ui/main/frmMain.h"

#include <functional>
#include <memory>

namespace testsupport {

class MainWindow {
public:
    // Made, not started.
    explicit MainWindow(TestBook &b) : m_b(b)
    {
        b.L.view = nullptr;
        m_w = std::make_unique<frmMain>(b.L);
        b.L.view = m_w.get();
    }
    // Started on today (asked once the settings are read), with today's
    // month or the month file path.
    MainWindow(TestBook &b, const std::function<QDate()> &today, const QString &path = QString()) : MainWindow(b)
    {
        m_w->Start(path, today);
    }
    MainWindow(TestBook &b, const QDate &today, const QString &path = QString()) : MainWindow(b)
    {
        m_w->Start(path, today);
    }
    ~MainWindow() { m_b.L.view = nullptr; }
    MainWindow(const MainWindow &) = delete;
    MainWindow &operator=(const MainWindow &) = delete;

    frmMain *get() const { return m_w.get(); }
    frmMain *operator->() const { return m_w.get(); }
    frmMain &operator*() const { return *m_w; }

private:
    TestBook &m_b;
    std::unique_ptr<frmMain> m_w;
};

} // namespace testsupport
