// The About dialog: title, version, the author's credit and record, and three links.
#include "dialogs/Form2.h"

Form2::Form2(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("About Burrowix"));
}
