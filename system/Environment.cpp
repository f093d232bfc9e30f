// Environment variables of the running process.
#include "system/Environment.h"

#include <QtGlobal>

namespace Environment {

QString variable(const char *name)
{
    return qEnvironmentVariable(name);
}

}
