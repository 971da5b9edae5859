/*
 * Builds the ease curve of one key-frame segment from its two keys' ease flags.
 */
#include "TandoAppFramework/Base/Interpolator.h"

namespace Tando {

Interpolator::Interpolator()
    : mEaseFuncReady(false)
{
}

void Interpolator::SetupEaseFunc(Key& from, Key& to)
{
    mEaseFunc.setup(from.mEase ? 0.0f : 1.0f, to.mEase ? 0.0f : 1.0f, 0.5f, 0.5f);
    mEaseFuncReady = true;
}

} // namespace Tando
