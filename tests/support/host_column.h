// The quantity column as the stand-in host sets it up for every printout:
// how whoever takes the column over must leave it.
#pragma once

#include "standin/standin_control.h"

#include <gtest/gtest.h>

// Whether the column has the host's own values and the header entry it had
// before (ownHeader); a failure tells what the column holds.
inline ::testing::AssertionResult IsTheHostsOwnColumn(const StandinColumn &column, const char *ownHeader) {
    if (column.columnCode == StandinColumnCode && column.formatFlags == StandinColumnFormatFlags &&
        column.styleCode == StandinColumnStyleCode && column.attributeCode == StandinColumnAttributeCode &&
        column.headerEntry == ownHeader)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "column code " << column.columnCode << ", format flags " << column.formatFlags << ", style "
           << int{column.styleCode} << ", attributes " << int{column.attributeCode} << ", header entry "
           << static_cast<const void *>(column.headerEntry) << "; the host's own: " << StandinColumnCode << ", "
           << StandinColumnFormatFlags << ", " << StandinColumnStyleCode << ", " << StandinColumnAttributeCode
           << ", " << static_cast<const void *>(ownHeader);
}
