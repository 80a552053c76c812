// SPDX-License-Identifier: GPL-3.0-or-later
// The graph window: the month day by day as a line or bar graph.
#pragma once

#include "core/graph.h"
#include "core/ledger.h"

#include <QImage>
#include <QMainWindow>

class QComboBox;
class QLabel;

class frmGraph : public QMainWindow {
    Q_OBJECT
public:
    explicit frmGraph(pinora::Ledger &L, QWidget *parent = nullptr);

    // Clears the canvas, draws the frame and the graph of the selections.
    void GraphPrintMain();
    // Draws the amount grid and the series over what is on the canvas.
    void GraphPrint(int gNo, const QString &gIorE, const QString &gClas);

    // The drawing area (without the border), as copied to the clipboard.
    const QImage &Canvas() const { return m_canvas; }
    // The same drawing at the screen's device pixel ratio, as shown.
    const QImage &ScreenCanvas() const { return m_screenCanvas; }

private:
    void fillClasses();
    void paint(const QVector<pinora::GraphOp> &ops);
    void paint(const QVector<pinora::GraphOp> &ops, QImage &target);
    void showCanvas();

    pinora::Ledger &L;
    QComboBox *cmbIorE = nullptr;
    QComboBox *cmbClas = nullptr;
    QComboBox *cmbGraph = nullptr;
    QLabel *picGraph = nullptr;
    QImage m_canvas;
    QImage m_screenCanvas;
    // What the canvas shows: its drawing operations, and the month.
    QVector<pinora::GraphOp> m_ops;
    QString m_key;
};
