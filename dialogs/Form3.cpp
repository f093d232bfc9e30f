// The Options dialog: the background music and the hit sound, each the default file or one of the user's own.
#include "dialogs/Form3.h"

Form3::Form3(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Burrowix Option"));
}
