// Must fail the Darwin-target check at deployment target 12.0: a method that macOS 13
// introduced, called without an availability check.
#import <Foundation/Foundation.h>

@interface NSURL (NewerThanTheDeploymentTarget)
- (BOOL)orvaneMethodOfMacOS13 __attribute__((availability(macos, introduced = 13.0)));
@end

BOOL callsANewerMethod(NSURL* url) {
    return [url orvaneMethodOfMacOS13];
}
