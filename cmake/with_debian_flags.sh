#!/bin/sh
# Runs a command in the environment in which debhelper builds a C++ program
# with CMake: Debian's flags from dpkg-buildflags, with all hardening, and
# CPPFLAGS in CXXFLAGS, since CMake reads no CPPFLAGS. Run it in the source
# directory, which dpkg-buildflags maps away from the objects.
set -e
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
CXXFLAGS="$CPPFLAGS $CXXFLAGS"
export CXXFLAGS
exec "$@"
