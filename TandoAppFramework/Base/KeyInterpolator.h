#pragma once

#include <iterator>
#include <map>

#include "TandoAppFramework/Base/Interpolator.h"
#include "TandoAppFramework/Base/TypedKey.h"

namespace Tando {

// A timeline of keys answering the value at any time by easing between the
// two keys around it. Evaluation walks from where the previous one ended, so
// steadily growing times cost a constant amount per call.
template <typename T>
class KeyInterpolator : public Interpolator {
public:
    typedef std::map<int, TypedKey<T>> KeyMap;

    KeyMap mKeys;
    // The key that starts the segment in use; mKeys.end() before the first key.
    typename KeyMap::iterator mCurrentKey;

    KeyInterpolator()
        : mCurrentKey(mKeys.end())
    {
    }
    // The position is re-found by tick, never copied as an iterator into
    // another object's map.
    KeyInterpolator(const KeyInterpolator& other)
        : Interpolator(other),
          mKeys(other.mKeys),
          mCurrentKey(mKeys.end())
    {
        if (other.mCurrentKey != other.mKeys.end())
            mCurrentKey = mKeys.find(other.mCurrentKey->first);
    }
    KeyInterpolator& operator=(const KeyInterpolator& other)
    {
        if (this != &other) {
            Interpolator::operator=(other);
            mKeys = other.mKeys;
            mCurrentKey = mKeys.end();
            if (other.mCurrentKey != other.mKeys.end())
                mCurrentKey = mKeys.find(other.mCurrentKey->first);
        }
        return *this;
    }

    // Adds the key, or replaces the value and flags of the key at that tick,
    // and makes it the current key. The ease curve is rebuilt at the next
    // evaluation, since the segment or its flags may have changed.
    void SetKey(int tick, const T& value, bool ease, bool interpolate)
    {
        mCurrentKey = mKeys.insert_or_assign(tick, TypedKey<T>(tick, value, ease, interpolate)).first;
        mEaseFuncReady = false;
    }

    // The largest tick, or 0 without keys.
    int LastTick() const { return mKeys.empty() ? 0 : mKeys.rbegin()->first; }

    // The value at time t (ticks compared as floats). Moves the current key and
    // may rebuild the ease curve. Without keys it answers T().
    T operator()(float t)
    {
        if (mCurrentKey == mKeys.end())
            return T();
        bool need = !mEaseFuncReady;

        typename KeyMap::iterator next = std::next(mCurrentKey);
        while (next != mKeys.end() && static_cast<float>(next->first) <= t) {
            mCurrentKey = next;
            ++next;
            need = true;
        }
        while (mCurrentKey != mKeys.begin() && static_cast<float>(mCurrentKey->first) > t) {
            next = mCurrentKey;
            --mCurrentKey;
            need = true;
        }

        if (next == mKeys.end())
            return mCurrentKey->second.mValue; // at or after the last key
        if (static_cast<float>(mCurrentKey->first) > t)
            return mKeys.begin()->second.mValue; // before the first key

        if (need)
            SetupEaseFunc(mCurrentKey->second, next->second);

        if (next->second.mInterpolate) {
            float from = static_cast<float>(mCurrentKey->first);
            float f = (t - from) / (static_cast<float>(next->first) - from);
            return tlerp(mEaseFunc(f), mCurrentKey->second.mValue, next->second.mValue);
        }
        return mCurrentKey->second.mValue;
    }
};

} // namespace Tando
