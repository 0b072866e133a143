// The comparison table window "Ensembles" (shown without blocking). Its grid
// and table come with the comparison table; for now it is the empty window.
#pragma once

#include <QWidget>

class TForm3 : public QWidget {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);
    // Shown centred on the screen.
    void setVisible(bool visible) override;
};

extern TForm3* Form3;
