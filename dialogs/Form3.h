// The Options dialog: the background music and the hit sound, each the default file or one of the user's own.
#pragma once

#include <QDialog>

class Form3 : public QDialog
{
    Q_OBJECT

public:
    explicit Form3(QWidget *parent = nullptr);
};
