// Stand-in for Apple's <AppKit/AppKit.h>, for the syntax check only: the signatures, as Apple
// documents them, of the few methods platform/apple uses.
#pragma once

#include <Foundation/Foundation.h>

#pragma clang assume_nonnull begin

@interface NSWorkspace : NSObject
@property(class, readonly, strong) NSWorkspace* sharedWorkspace;
- (NSArray<NSURL*>*)URLsForApplicationsToOpenURL:(NSURL*)url
    __attribute__((availability(macos, introduced = 12.0)));
@end

#pragma clang assume_nonnull end
