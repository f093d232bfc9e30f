# SPDX-License-Identifier: GPL-3.0-or-later
"""The generator of every picture in assets/.

One module per picture (sprites, button, icon, about, hand), icofile and
palette for the icon files, main to write and check them all.  Run it as
tools/make_pictures.py.
"""
