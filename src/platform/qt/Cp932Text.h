#pragma once
// CP932 texts as the Qt back end holds them (QString), over the neutral Cp932.h.

#include "Cp932.h"

#include <QString>
#include <QStringView>
#include <cstddef>
#include <string>

// DecodeCp932, as a QString.
QString DecodeCp932Text(const char* bytes, std::size_t size);

// EncodeCp932 of a QString.
std::string EncodeCp932Text(QStringView text);
