// CoreFoundation's type check for booleans, for the run against GNUstep's Foundation. On a
// Mac a property list's <true/> and <false/> are the two CFBoolean singletons; GNUstep's
// parser likewise gives the two shared objects of numberWithBool:, which are what this
// compares with, so that an integer 0 or 1 is no boolean here either.
#import <CoreFoundation/CoreFoundation.h>
#import <Foundation/Foundation.h>

namespace {

constexpr CFTypeID booleanTypeId = 1;
constexpr CFTypeID otherTypeId = 2;

} // namespace

extern "C" CFTypeID CFBooleanGetTypeID(void) {
    return booleanTypeId;
}

extern "C" CFTypeID CFGetTypeID(CFTypeRef cf) {
    const id object = (id)cf;
    const bool boolean =
        object == [NSNumber numberWithBool:YES] || object == [NSNumber numberWithBool:NO];
    return boolean ? booleanTypeId : otherTypeId;
}
