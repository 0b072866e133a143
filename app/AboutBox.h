// SPDX-License-Identifier: GPL-3.0-or-later
// The about box: product name and subject, two notice lines, and a contact
// link that opens a new e-mail message to the author.
#pragma once

#include <QDialog>
#include <QFrame>
#include <QLabel>

class QPushButton;

// A static text that reports a click on it (press and release over it with
// the left button).
class TStaticText : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pressed_ = false;
};

// A panel with a raised inner bevel inside a lowered outer bevel.
class TBevelPanel : public QFrame {
    Q_OBJECT
public:
    using QFrame::QFrame;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget* parent = nullptr);

    // Asks the desktop to open "mailto:" + the author's address; the result
    // is not examined and the dialog stays open.
    void statictext1Click();

    // The author's contact address, shown by the link and used in its target.
    static QString ContactAddress();

    // Shown centred on the screen.
    void setVisible(bool visible) override;

private:
    TBevelPanel* Panel1 = nullptr;
    QLabel* ProductName = nullptr;
    TStaticText* statictext1 = nullptr;
    QPushButton* OKButton = nullptr;
};
