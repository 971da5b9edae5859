/*
 * Moves one property value between a caller's EditVal and a member, in the direction the running
 * call asks for. EditGetSetVal parks the value, the direction and the keep flag in members, runs
 * the virtual hook, then puts the earlier three back. Hooks use the sync helpers, which read those
 * members to choose between storing into the member and reporting it. With no call running, the
 * helpers leave the member alone.
 */
#include "Galvor/Objects/EditValObj.h"

#include <cmath>
#include <cstring>

namespace Tando {

namespace {

// Truncates towards zero and saturates, so out-of-range values (and NaN, as
// the low end) never reach an undefined conversion.
int32_t ToInt32Saturated(double v)
{
    // Written as a negated test because a comparison with NaN is false, which sends NaN down this
    // branch too.
    if (!(v > -2147483648.0))
        return INT32_MIN;
    if (v >= 2147483647.0)
        return INT32_MAX;
    return static_cast<int32_t>(v);
}

// Unsigned counterpart: -3 and NaN give 0, 7.9 gives 7 and 5e9 gives 4294967295.
uint32_t ToUInt32Saturated(double v)
{
    if (!(v > 0.0))
        return 0;
    if (v >= 4294967295.0)
        return UINT32_MAX;
    return static_cast<uint32_t>(v);
}

} // namespace

EditValObj::EditValObj()
    : mEditVal(nullptr),
      mEditSetting(false),
      mEditKeepEmpty(false)
{
}

EditValObj::~EditValObj() {}

bool EditValObj::EditGetSetValHook(const std::string&, bool)
{
    return false;
}

bool EditValObj::EditGetSetVal(const std::string& key, EditVal& value, bool set, bool keepEmpty)
{
    // Kept in locals, so nested calls of any depth unwind in order.
    EditVal* outer = mEditVal;
    bool outerSetting = mEditSetting;
    bool outerKeep = mEditKeepEmpty;
    mEditSetting = set;
    mEditVal = &value;
    mEditKeepEmpty = keepEmpty;
    bool result = EditGetSetValHook(key, set);
    // A nested call on the same object (a record asking its owner) must not
    // leave the outer call without its value.
    mEditVal = outer;
    mEditSetting = outerSetting;
    mEditKeepEmpty = outerKeep;
    return result;
}

// The value goes on by reference, so when reading, the other object writes straight into the outer
// caller's EditVal.
bool EditValObj::EditGetSetValDelegate(EditValObj* other, const std::string& key)
{
    if (!other || !mEditVal)
        return false;
    return other->EditGetSetVal(key, *mEditVal, mEditSetting, mEditKeepEmpty);
}

// A key equal to the prefix counts as a match, and an empty prefix matches every key.
bool EditValObj::EditKeyPrefix(const std::string& key, const char* prefix)
{
    size_t n = std::strlen(prefix);
    return key.size() >= n && key.compare(0, n, prefix) == 0;
}

// Replaces the whole value, dropping any text it held, whichever direction the call has.
bool EditValObj::SetEditValNum(double num)
{
    if (!mEditVal)
        return false;
    *mEditVal = EditVal(num);
    return true;
}

// Gives 0 when no call is running, which a caller cannot tell from a stored 0.
double EditValObj::GetEditValNum() const
{
    return mEditVal ? mEditVal->ToNum() : 0.0;
}

bool EditValObj::EditValSyncString(std::string& member)
{
    if (!mEditVal)
        return true;
    if (mEditSetting)
        member = mEditVal->ToString();
    else
        *mEditVal = EditVal(member);
    return true;
}

// Any nonzero number is true, so "0.5" sets true, while "yes" has no leading number and sets
// false.
bool EditValObj::EditValSyncBool(bool& member)
{
    if (!mEditVal)
        return true;
    if (mEditSetting)
        member = mEditVal->ToNum() != 0.0;
    else
        *mEditVal = EditVal(member ? 1.0 : 0.0);
    return true;
}

// The limits apply only when setting: with 0 to 10, a value of 12 stores 10. Reading reports the
// member as it stands.
bool EditValObj::EditValSyncNum(float& member, float min, float max)
{
    if (!mEditVal)
        return true;
    if (mEditSetting) {
        float v = static_cast<float>(mEditVal->ToNum());
        if (v < min)
            v = min;
        else if (v > max)
            v = max;
        member = v;
    } else
        *mEditVal = EditVal(static_cast<double>(member));
    return true;
}

bool EditValObj::EditValSyncNum(float& member)
{
    if (!mEditVal)
        return true;
    if (mEditSetting)
        member = static_cast<float>(mEditVal->ToNum());
    else
        *mEditVal = EditVal(static_cast<double>(member));
    return true;
}

// A negative input stores 0 rather than wrapping round to a huge count.
bool EditValObj::EditValSyncNum(uint32_t& member)
{
    if (!mEditVal)
        return true;
    if (mEditSetting)
        member = ToUInt32Saturated(mEditVal->ToNum());
    else
        *mEditVal = EditVal(static_cast<double>(member));
    return true;
}

// Truncates before clamping: with limits 1 to 5, 0.9 becomes 0 and then 1. Saturating first lets
// 1e12 end at max.
bool EditValObj::EditValSyncNum(int& member, int min, int max)
{
    if (!mEditVal)
        return true;
    if (mEditSetting) {
        int v = ToInt32Saturated(mEditVal->ToNum());
        if (v < min)
            v = min;
        else if (v > max)
            v = max;
        member = v;
    } else
        *mEditVal = EditVal(static_cast<double>(member));
    return true;
}

// Without limits only the int range bounds the result; "12abc" stores 12.
bool EditValObj::EditValSyncNum(int& member)
{
    if (!mEditVal)
        return true;
    if (mEditSetting)
        member = ToInt32Saturated(mEditVal->ToNum());
    else
        *mEditVal = EditVal(static_cast<double>(member));
    return true;
}

} // namespace Tando
