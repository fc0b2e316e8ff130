#pragma once
// A window's child by its object name; a test fails when it is missing.

#include <QObject>
#include <QWidget>
#include <gtest/gtest.h>

namespace qlx::studio::test {

template <typename T = QWidget>
T* NamedChild(const QObject& AParent, const char* AName)
{
    T* found = AParent.findChild<T*>(QString::fromLatin1(AName));
    EXPECT_NE(found, nullptr) << AName;
    return found;
}

} // namespace qlx::studio::test
