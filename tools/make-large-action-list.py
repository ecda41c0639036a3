#!/usr/bin/env python3
"""Writes an action list of many steps, for timing how the editor opens, saves and closes it.

    tools/make-large-action-list.py --steps 374000 big.pal

The steps cycle through the activities of the program's catalogue (Resources/ProcessorActions.xml);
every step has its own identifier and label, and every eighth step two parameters, so that
374,000 steps make about 50 MB, as a real list of that length does.
"""
import argparse
import os
import sys
import uuid
import xml.etree.ElementTree as ET

HEADER = """<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE pws.activities [
  <!ATTLIST pws.activities Version CDATA "1.0">
  <!ATTLIST pws.activities ShowOnlyConditionals CDATA "False">
  <!ATTLIST ValueDescription Key CDATA #REQUIRED>
  <!ATTLIST ValueDescription LocalizedName CDATA #IMPLIED>
  <!ELEMENT ValueDescription (#PCDATA)>
  <!ELEMENT Value (#PCDATA)>
  <!ATTLIST Conditional Parameter CDATA #REQUIRED>
  <!ATTLIST Conditional Value CDATA #REQUIRED>
  <!ATTLIST Conditional IsDefault CDATA "False">
  <!ELEMENT Conditional (pws.activity|Preference)*>
  <!ATTLIST Preference Key CDATA #REQUIRED>
  <!ATTLIST Preference Name CDATA #IMPLIED>
  <!ATTLIST Preference LocalizedName CDATA #IMPLIED>
  <!ATTLIST Preference Type CDATA #REQUIRED>
  <!ATTLIST Preference Public CDATA #IMPLIED>
  <!ATTLIST Preference Content CDATA #IMPLIED>
  <!ATTLIST Preference Expression CDATA #IMPLIED>
  <!ELEMENT Preference (#PCDATA|Preference|Value|ValueDescription)*>
  <!ATTLIST pws.activity Key CDATA #REQUIRED>
  <!ATTLIST pws.activity Name CDATA #IMPLIED>
  <!ATTLIST pws.activity LocalizedName CDATA #IMPLIED>
  <!ATTLIST pws.activity Label CDATA #IMPLIED>
  <!ATTLIST pws.activity UniqueID CDATA #IMPLIED>
  <!ATTLIST pws.activity Version CDATA "2.0">
  <!ELEMENT pws.activity (Preference|Conditional)*>
  <!ELEMENT pws.activities (pws.activity|Conditional)*>
]>
<pws.activities Version="1.0">
"""

# Parameters of no declared key: a loaded step keeps them as read.
PARAMETERS = """    <Preference Key="XCpy" Name="Copies" Type="0"><Value>2</Value></Preference>
    <Preference Key="XRes" Name="Resolution" Type="2"><Value>2540</Value></Preference>
"""


def activity_ids(catalogue):
    ids = []
    for element in ET.parse(catalogue).getroot().iter("activity"):
        if element.get("ID") not in ids:
            ids.append(element.get("ID"))
    return ids


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("output")
    parser.add_argument("--steps", type=int, default=374000)
    parser.add_argument("--catalogue", default=os.path.join(here, "..", "Resources", "ProcessorActions.xml"))
    parser.add_argument("--seed", type=int, default=1, help="makes the identifiers repeatable")
    arguments = parser.parse_args()
    ids = activity_ids(arguments.catalogue)
    if not ids:
        sys.exit("no activities in " + arguments.catalogue)
    generator = __import__("random").Random(arguments.seed)
    with open(arguments.output, "w", encoding="utf-8") as out:
        out.write(HEADER)
        for i in range(arguments.steps):
            key = ids[i % len(ids)]
            unique = uuid.UUID(int=generator.getrandbits(128), version=4)
            start = '  <pws.activity Version="2.0" UniqueID="%s" Label="Step %d" Name="%s" Key="%s"' % (
                unique, i + 1, key, key)
            if i % 8 == 7:
                out.write(start + ">\n" + PARAMETERS + "  </pws.activity>\n")
            else:
                out.write(start + "/>\n")
        out.write("</pws.activities>\n")


if __name__ == "__main__":
    main()
