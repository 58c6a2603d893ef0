// What the build knows of the package that this check program goes in.
#include "check/package_files.h"

#include "check/package_identity.h"

const char *PackageVersion() { return PACKAGE_VERSION; }
const PackageFile PackageFiles[] = {PACKAGE_FILES};
const unsigned PackageFileCount = sizeof PackageFiles / sizeof PackageFiles[0];
