// SPDX-License-Identifier: GPL-3.0-or-later
// Scripted side of the message seam: answers queued by the test, every
// message shown recorded with its buttons and icon; a ledger wired to it in
// a temporary program folder (TestBook).  Brings the row builders along.
#pragma once

#include "core/daylist.h"
#include "core/files/codepage.h"
#include "core/ledger.h"
#include "core/prompter.h"
#include "core/rowmerge.h"
#include "core/rownotice.h"
#include "tests/support/rows.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QTemporaryDir>
#include <QtTest/QtTest>

#include <functional>

struct ShownMessage {
    QString text;
    pinora::Buttons buttons;
    pinora::Icon icon;
    pinora::Answer defaultButton = pinora::Answer::Yes; // what Enter answers
    QStringList captions;                               // buttons of their own (AskCaptions)
};

class ScriptedPrompter : public pinora::Prompter {
public:
    QList<pinora::Answer> answers; // next answers, first first
    QList<int> startDays;          // answers of the first-run dialog
    QList<ShownMessage> shown;
    int startDialogs = 0;
    QStringList opened; // addresses handed to the system
    // The merge windows shown, and how each is answered: given the offer and
    // the checks as offered, true for 取り込み.  Unscripted: キャンセル.
    QList<pinora::MergeOffer> merges;
    QList<std::function<bool(const pinora::MergeOffer &, QVector<bool> &)>> mergeAnswers;

    pinora::Answer Ask(const QString &text, pinora::Buttons b, pinora::Icon i) override
    {
        return AskDefault(text, b, i, b == pinora::Buttons::Ok ? pinora::Answer::Ok : pinora::Answer::Yes);
    }
    pinora::Answer AskDefault(const QString &text, pinora::Buttons b, pinora::Icon i, pinora::Answer def) override
    {
        shown.append({text, b, i, def, {}});
        if (!answers.isEmpty())
            return answers.takeFirst();
        // Unscripted: the harmless answer.
        switch (b) {
        case pinora::Buttons::Ok: return pinora::Answer::Ok;
        case pinora::Buttons::YesNo: return pinora::Answer::No;
        case pinora::Buttons::YesNoCancel: return pinora::Answer::Cancel;
        }
        return pinora::Answer::Ok;
    }
    pinora::Answer AskCaptions(const QString &text, pinora::Icon i, const QStringList &captions,
                               pinora::Answer def) override
    {
        const pinora::Answer a = AskDefault(text, pinora::Buttons::YesNoCancel, i, def);
        shown.last().captions = captions;
        return a;
    }
    bool ChooseMergeRows(const pinora::MergeOffer &offer, QVector<bool> &checked) override
    {
        merges.append(offer);
        return !mergeAnswers.isEmpty() && mergeAnswers.takeFirst()(offer, checked);
    }
    // A merge answer: 取り込み of the rows as offered.
    static bool TakeAsOffered(const pinora::MergeOffer &, QVector<bool> &) { return true; }
    int ChooseStartDay() override
    {
        ++startDialogs;
        return startDays.isEmpty() ? 1 : startDays.takeFirst();
    }
    bool OpenAddress(const QString &url) override
    {
        opened.append(url);
        return true;
    }
    QStringList texts() const
    {
        QStringList t;
        for (const ShownMessage &m : shown)
            t.append(m.text);
        return t;
    }
};

class RecordingView : public pinora::MainView {
public:
    QStringList dayBox;
    int daySelected = -1;
    pinora::DayView day;
    QStringList remarkBox;
    int shows = 0;

    void SetDayBox(const QStringList &labels, int selected) override
    {
        dayBox = labels;
        daySelected = selected;
    }
    void ShowDay(const pinora::DayView &v) override
    {
        day = v;
        ++shows;
    }
    void RemarkBoxAdd(const QString &r) override { remarkBox.append(r); }
    void RemarkBoxClear() override { remarkBox.clear(); }

    // Shows the day again when L's rows change or are set anew, as the main
    // window does, while it is L's view.
    void Follow(pinora::Ledger &L)
    {
        const auto again = [this, &L] {
            if (L.view == this)
                pinora::DayListPrint(L, L.CurrentDate.day());
        };
        QObject::connect(pinora::RowNoticeOf(L), &pinora::RowNotice::SetAnew, again);
        QObject::connect(pinora::RowNoticeOf(L), &pinora::RowNotice::Changed, again);
    }
};

// A ledger in a fresh temporary program folder, wired to the scripted seams.
struct TestBook {
    QTemporaryDir dir;
    ScriptedPrompter prompt;
    RecordingView view;
    pinora::Ledger L;

    explicit TestBook(int startDay = 1, bool withDataDir = true)
    {
        L.ProgramDir = dir.path();
        L.prompt = &prompt;
        L.view = &view;
        L.MonthStartDay = startDay;
        L.ExpenseClasses = {{QStringLiteral("食費"), {}}};
        L.IncomeClasses = {{QStringLiteral("給与"), {}}};
        if (withDataDir)
            QDir().mkpath(L.DataDir());
        view.Follow(L);
    }
    void writeFile(const QString &relative, const QByteArray &bytes)
    {
        const QString p = dir.path() + QLatin1Char('/') + relative;
        QDir().mkpath(QFileInfo(p).path());
        QFile f(p);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray readFile(const QString &relative) const
    {
        QFile f(dir.path() + QLatin1Char('/') + relative);
        if (!f.open(QIODevice::ReadOnly))
            return QByteArray();
        return f.readAll();
    }
    bool exists(const QString &relative) const { return QFileInfo::exists(dir.path() + QLatin1Char('/') + relative); }
};

inline QByteArray sjis(const char *utf8)
{
    return pinora::ToCp932(QString::fromUtf8(utf8));
}
