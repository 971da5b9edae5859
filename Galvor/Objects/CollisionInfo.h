#pragma once

#include "Galvor/Objects/Ball.h"
#include "Galvor/Objects/PhysObj.h"
#include "TandoAppFramework/Base/SmartPtr.h"

namespace Tando {

// One recorded contact of a game ball; the references keep both objects alive
// until the rules have read the record.
class CollisionInfo {
public:
    SmartPtr<Ball> mBall;
    SmartPtr<PhysObj> mObj;

    CollisionInfo() {}
    CollisionInfo(Ball* ball, PhysObj* obj)
        : mBall(ball),
          mObj(obj)
    {
    }
    CollisionInfo(const CollisionInfo& other)
        : mBall(other.mBall),
          mObj(other.mObj)
    {
    }
    CollisionInfo& operator=(const CollisionInfo& other)
    {
        mBall = other.mBall;
        mObj = other.mObj;
        return *this;
    }
    ~CollisionInfo()
    {
        mObj = nullptr;
        mBall = nullptr;
    }
};

} // namespace Tando
