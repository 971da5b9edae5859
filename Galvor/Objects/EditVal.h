#pragma once

#include <string>

namespace Tando {

// A property value that holds a number, a text or both; the missing form is
// made on first demand and then kept, so a value built from a number keeps
// that number even after it was shown as text.
class EditVal {
public:
    explicit EditVal(double num);
    explicit EditVal(const std::string& text);
    EditVal(const EditVal& other) = default;
    EditVal& operator=(const EditVal& other) = default;
    ~EditVal() = default;

    // "%g" form of the number when built from one.
    const std::string& ToString() const;
    // The leading number of the text ("12abc" gives 12); 0 when there is none.
    double ToNum() const;
    operator double() const { return ToNum(); }

    mutable bool mHasString;
    mutable bool mHasNum;
    mutable std::string mString;
    mutable double mNum;
};

} // namespace Tando
