/*
 * Converts a property value between number and text on demand; the converted form is cached in
 * mutable members, so even const readers may write to the object.
 */
#include "Galvor/Objects/EditVal.h"

#include <cstdio>

namespace Tando {

EditVal::EditVal(double num)
    : mHasString(false),
      mHasNum(true),
      mNum(num)
{
}

EditVal::EditVal(const std::string& text)
    : mHasString(true),
      mHasNum(false),
      mString(text),
      mNum(0.0)
{
}

const std::string& EditVal::ToString() const
{
    if (!mHasString) {
        char buf[64];
        // Keeps six significant digits, so 1234567 becomes 1.23457e+06.
        std::snprintf(buf, sizeof(buf), "%g", mNum);
        mString = buf;
        mHasString = true;
    }
    return mString;
}

double EditVal::ToNum() const
{
    if (!mHasNum) {
        double num = 0.0;
        if (std::sscanf(mString.c_str(), "%lf", &num) != 1)
            num = 0.0;
        mNum = num;
        mHasNum = true;
    }
    return mNum;
}

} // namespace Tando
