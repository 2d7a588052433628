// The main of every test program: GoogleTest's, inside a directory of this process's own (see
// ProcessDirectory.hpp), so that tests of one binary running at once never share a file.
#include "support/ProcessDirectory.hpp"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    miravtest::enterProcessDirectory();
    ::testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    miravtest::leaveProcessDirectories(status != 0);
    return status;
}
