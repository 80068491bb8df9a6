// The declaration of URLsForApplicationsToOpenURL:, which GNUstep's AppKit lacks, forced into
// every Objective-C++ file of the run against GNUstep so that platform/apple compiles as it
// is. workspace_shim.mm defines it.
#pragma once

#import <AppKit/AppKit.h>

@interface NSWorkspace (OrvaneTestRegistry)
- (NSArray*)URLsForApplicationsToOpenURL:(NSURL*)url;
@end
