/*
 * Range checks for floats read from records. Each Judge variant tests against a range symmetric
 * about zero, and a value that fails leaves through Refuse as a DataReaderException, so a plain
 * return means it passed.
 */
#include "Galvor/Objects/ObjectBounds.h"

#include <cmath>
#include <string>

#include "DataLib/DataReaderException.h"

namespace Tando {

void ObjectBounds::Judge(float value, float low, float high, const char* what)
{
    // NaN and the infinities are refused whatever the range; both ends of the range pass.
    if (std::isfinite(value) && value >= low && value <= high)
        return;
    Refuse(what);
}

void ObjectBounds::Refuse(const char* what)
{
    std::wstring message = L"Object record out of range: ";
    // A null what leaves the message at its prefix.
    for (const char* c = what; c && *c; ++c)
        message += static_cast<wchar_t>(static_cast<unsigned char>(*c));
    throw DataReaderException(message);
}

void ObjectBounds::JudgePlace(float value, const char* what)
{
    Judge(value, -PLACE_MAX, PLACE_MAX, what);
}

void ObjectBounds::JudgeSpeed(float value, const char* what)
{
    Judge(value, -SPEED_MAX, SPEED_MAX, what);
}

void ObjectBounds::JudgeSize(float value, const char* what)
{
    Judge(value, -EXTENT_MAX, EXTENT_MAX, what);
}

void ObjectBounds::JudgeAngle(float value, const char* what)
{
    Judge(value, -ANGLE_MAX, ANGLE_MAX, what);
}

void ObjectBounds::JudgeFactor(float value, const char* what)
{
    Judge(value, -FACTOR_MAX, FACTOR_MAX, what);
}

} // namespace Tando
