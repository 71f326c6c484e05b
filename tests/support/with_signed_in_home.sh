#!/bin/sh
# Runs a test program (the arguments) as a member would after signing in with the app: HOME and
# NEARWELL_HOME lead to an app home whose user defaults hold a signed-in member ("isLogin" YES,
# "userid" "10086"). A test program runs on a home of its own, so its result is the same as with an
# empty home. Exits with the program's code.
set -eu
user_home="$(mktemp -d "${TMPDIR:-/tmp}/nearwell-signed-in-XXXXXX")"
trap 'rm -rf "$user_home"' EXIT
app_home="$user_home/.local/share/nearwell"
mkdir -p "$app_home/Library/Preferences"
# The defaults file is one CBOR map: {"isLogin": true, "userid": "10086"}.
printf '\242\147isLogin\365\146userid\14510086' >"$app_home/Library/Preferences/nearwell.defaults"
status=0
HOME="$user_home" NEARWELL_HOME="$app_home" "$@" || status=$?
exit "$status"
