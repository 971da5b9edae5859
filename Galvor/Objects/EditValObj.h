#pragma once

#include <cstdint>
#include <string>

#include "Galvor/Objects/EditVal.h"
#include "TandoAppFramework/Base/RefCount.h"

namespace Tando {

// Base of everything a level author edits by property key (level objects,
// zid records, movers). One call at a time runs against an object: the
// caller's value is reachable only for the length of that call.
class EditValObj : public RefCount {
public:
    EditValObj();
    virtual ~EditValObj();

    // Each class answers its own keys and hands the rest to its base; the
    // base of all knows none.
    virtual bool EditGetSetValHook(const std::string& key, bool set);

    // Sets the member named by key from value (set true) or stores the member
    // into value (set false). keepEmpty false lets an object drop a zid record
    // or mover that the call left empty.
    bool EditGetSetVal(const std::string& key, EditVal& value, bool set, bool keepEmpty);
    // Runs the current call on another object; false when there is none or
    // no call is running.
    bool EditGetSetValDelegate(EditValObj* other, const std::string& key);

    EditVal* GetEditVal() const { return mEditVal; }
    static bool EditKeyPrefix(const std::string& key, const char* prefix);
    bool SetEditValNum(double num);
    double GetEditValNum() const;

    bool EditValSyncString(std::string& member);
    bool EditValSyncBool(bool& member);
    bool EditValSyncNum(float& member, float min, float max);
    bool EditValSyncNum(float& member);
    bool EditValSyncNum(uint32_t& member);
    bool EditValSyncNum(int& member, int min, int max);
    bool EditValSyncNum(int& member);

    EditVal* mEditVal;
    bool mEditSetting;
    bool mEditKeepEmpty;
};

} // namespace Tando
