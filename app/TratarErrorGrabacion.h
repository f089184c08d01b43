#pragma once
// Explains a failure while data were being saved: a data conversion, a Null the column
// does not allow and a duplicate key get their own messages (answer 0, the caller ends
// its work as on an abort); every other failure goes to the database object's error
// treatment, whose answer 3, 4 or 5 is returned (0 for any other).
#include "AppError.h"
#include <QString>

int TratarErrorGrabacion(const AppError& error, const QString& campo);
