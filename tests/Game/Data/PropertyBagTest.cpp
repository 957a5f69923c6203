/*
 * Checks how KpPropertyBag reads the property elements under a parsed XML root. Each test builds a
 * bag from an XML string through BagOf, then asks for values by name with getFloat and getString.
 * The cases cover numbers followed by text, repeated names, missing names and values, elements of
 * another tag, and an empty bag.
 */
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include "Game/Data/KpPropertyBag.h"

namespace {

KpPropertyBag BagOf(const char* xml) {
  tinyxml2::XMLDocument document;
  EXPECT_EQ(document.Parse(xml), tinyxml2::XML_SUCCESS);
  return KpPropertyBag(*document.RootElement());
}

TEST(PropertyBagTest, ReadsNamedNumbersAndTheirText) {
  const KpPropertyBag bag = BagOf(
      "<p><property name='radius_mult' value='2.5'/><x name='bad' value='abc'/>"
      "<property name='unit' value='3px'/><property name='spawn' value='1'/>"
      "<property name='spawn' value='0'/><property value='4'/><property name='none'/></p>");
  EXPECT_FLOAT_EQ(bag.getFloat("radius_mult"), 2.5f);
  EXPECT_EQ(bag.getString("radius_mult"), "2.5");
  EXPECT_FLOAT_EQ(bag.getFloat("bad"), 0.0f);
  // The text 3px reads as 3: the leading number is taken and the rest ignored.
  EXPECT_FLOAT_EQ(bag.getFloat("unit"), 3.0f);
  EXPECT_FLOAT_EQ(bag.getFloat("spawn"), 0.0f) << "a later property of the same name wins";
  // A property element with no name attribute answers to the empty name.
  EXPECT_FLOAT_EQ(bag.getFloat(""), 4.0f);
  EXPECT_EQ(bag.getString("none"), "0");
}

TEST(PropertyBagTest, AnAbsentNameIsZeroAndEmpty) {
  const KpPropertyBag bag = BagOf("<p/>");
  EXPECT_FLOAT_EQ(bag.getFloat("goal"), 0.0f);
  EXPECT_EQ(bag.getString("goal"), "");
}

}  // namespace
