// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AboutBox.h"

#include "ui/Guard.h"

#include "ui/Fonts.h"
#include "ui/Screen.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QUrl>
#include <qdrawutil.h>


// Lays out a small fixed-size dialog by hand in the constructor, with every widget owned by its Qt
// parent. A left click on the address label travels from the label's press and release handlers
// through its clicked signal to statictext1Click, which hands a mailto URL to the desktop. The two
// handlers share pressed_: a press with another button clears it, so a release then reports
// nothing.
void TStaticText::mousePressEvent(QMouseEvent* event)
{
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void TStaticText::mouseReleaseEvent(QMouseEvent* event)
{
    // Qt sends the release to the widget that took the press, wherever the pointer is by then; the
    // rectangle test is what cancels a click dragged off the label.
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    // Reset before the signal goes out, so the slots run with the label ready for a new press.
    pressed_ = false;
    event->accept();
    if (click) emit clicked();
}

void TBevelPanel::paintEvent(QPaintEvent* event)
{
    // The frame's own painting comes first, so that the bevels lie on top of it.
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QPalette& pal = palette();
    const QRect outer = rect();
    qDrawShadeRect(&painter, outer, pal, true, 1);                         // lowered outer bevel
    qDrawShadeRect(&painter, outer.adjusted(1, 1, -1, -1), pal, false, 1); // raised inner bevel
}

QString AboutBox::ContactAddress()
{
    return QString::fromUtf8(VANTREL_AUTHOR_EMAIL);
}

AboutBox::AboutBox(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About"));
    setFont(SansFont(11));
    // A fixed dialog frame: no resizing, no minimise or maximise box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(353, 212);

    Panel1 = new TBevelPanel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(8, 8, 337, 161);

    ProductName = new QLabel(Panel1);
    ProductName->setObjectName(QStringLiteral("ProductName"));
    ProductName->setFont(SansFont(11, true));
    ProductName->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ProductName->setText(QString(16, QLatin1Char(' ')) + QStringLiteral("VANTREL\n\n") +
                         QStringLiteral("Tableau périodique des éléments\n") + QString(3, QLatin1Char(' ')) +
                         QStringLiteral("Propriétés des corps simples"));
    // Positions are relative to Panel1, itself at (8, 8): this label's corner stands at (80, 24)
    // in the dialog.
    ProductName->setGeometry(72, 16, 188, 52);

    auto* notice1 = new QLabel(QStringLiteral("DE L'HYDROGÈNE AU LAWRENCIUM"), Panel1);
    notice1->setObjectName(QStringLiteral("Copyright"));
    notice1->setFont(SansFont(11, true));
    notice1->setGeometry(48, 88, 246, 13);
    auto* notice2 = new QLabel(QStringLiteral("Valeurs données à titre indicatif."), Panel1);
    notice2->setObjectName(QStringLiteral("Comments"));
    notice2->setFont(SansFont(11));
    notice2->setGeometry(40, 112, 253, 13);
    for (QLabel* l : {notice1, notice2}) l->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    statictext1 = new TStaticText(ContactAddress(), Panel1);
    statictext1->setObjectName(QStringLiteral("statictext1"));
    QFont linkFont = SansFont(11, true);
    linkFont.setUnderline(true);
    statictext1->setFont(linkFont);
    QPalette linkPalette = statictext1->palette();
    linkPalette.setColor(QPalette::WindowText, QColor(0x00, 0x80, 0x00));
    linkPalette.setColor(QPalette::Window, QApplication::palette().color(QPalette::Button));
    statictext1->setPalette(linkPalette);
    // A label does not paint its background by default; without this the Window colour set above
    // would not show.
    statictext1->setAutoFillBackground(true);
    statictext1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    statictext1->setCursor(Qt::PointingHandCursor);
    statictext1->setToolTip(QStringLiteral("Cliquez pour m'envoyer un message"));
    statictext1->setGeometry(96, 136, 134, 17);
    connect(statictext1, &TStaticText::clicked, this, GuardedSlot([this] { statictext1Click(); }));

    OKButton = new QPushButton(QStringLiteral("&OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(135, 180, 75, 25);
    OKButton->setDefault(true);
    // accept() hides the dialog without deleting it, so the same object can be shown again.
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

void AboutBox::statictext1Click()
{
    QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:") + ContactAddress()));
}

void AboutBox::setVisible(bool visible)
{
    // Centres only on the change from hidden to shown, and before the base class shows the window;
    // a repeated call leaves a dialog the user has moved where it is.
    if (visible && !isVisible()) CenterOnScreen(this);
    QDialog::setVisible(visible);
}
