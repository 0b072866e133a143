#include "compare/ensemble.h"

#include "ui/Fonts.h"
#include "ui/Screen.h"

TForm3* Form3 = nullptr;

// The window was drawn with an outer size of 427 x 509 px on a desktop
// whose sizeable frame takes 4 px on each side and whose title bar takes
// 19 px: the client area is 419 x 482 px.
TForm3::TForm3(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Ensembles"));
    setFont(SansFont(11));
    resize(419, 482);
}

void TForm3::setVisible(bool visible)
{
    if (visible && !isVisible()) CenterOnScreen(this);
    QWidget::setVisible(visible);
}
