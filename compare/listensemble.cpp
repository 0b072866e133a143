#include "compare/listensemble.h"

#include "ui/Fonts.h"

TForm4* Form4 = nullptr;

TForm4::TForm4(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("Ajouter un Ensemble"));
    setFont(SansFont(11));
    // A fixed frame with a title bar, at a fixed place on the screen.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(240, 323);
    move(330, 117);
}
