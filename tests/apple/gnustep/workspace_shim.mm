// URLsForApplicationsToOpenURL:, which GNUstep's NSWorkspace lacks, for the run against GNUstep
// only. It answers from a fixture instead of a registry: the file named by the environment
// variable ORVANE_TEST_REGISTRY holds one URL per line, and those URLs, in that order, are the
// applications of any file that exists. As on a Mac, a file that does not exist has none.
#import "workspace_shim.h"

#import <Foundation/Foundation.h>
#include <sys/stat.h>

@implementation NSWorkspace (OrvaneTestRegistry)

- (NSArray*)URLsForApplicationsToOpenURL:(NSURL*)url {
    struct stat status;
    if (![url isFileURL] || ::stat([[url path] fileSystemRepresentation], &status) != 0) {
        return [NSArray array];
    }
    NSString* registry =
        [[[NSProcessInfo processInfo] environment] objectForKey:@"ORVANE_TEST_REGISTRY"];
    NSString* lines = registry == nil ? nil
                                      : [NSString stringWithContentsOfFile:registry
                                                                  encoding:NSUTF8StringEncoding
                                                                     error:NULL];
    NSMutableArray* applications = [NSMutableArray array];
    for (NSString* line in [lines componentsSeparatedByString:@"\n"]) {
        if ([line length] > 0) {
            [applications addObject:[NSURL URLWithString:line]];
        }
    }
    return applications;
}

@end
