/*
 * Joins names onto a stored path through the framework's string helpers, either into a new string
 * or in place.
 */
#include "MacDynamicContentLib/PathBuilder.h"

#include "TandoAppFramework/Base/StringUtils.h"

namespace DynamicContent {

std::string PathBuilder::ToStringWithTrailingSlash() const
{
    return Tando::AddTrailingSlash(mPath);
}

std::string PathBuilder::operator+(const std::string& name) const
{
    // The helper takes the name first and the path it is joined to second.
    return Tando::GetPathFrom(name, mPath);
}

void PathBuilder::operator+=(const std::string& name)
{
    mPath = Tando::GetPathFrom(name, mPath);
}

} // namespace DynamicContent
