#!/bin/bash
# Generates the Russian UTF-8 locale that the number tests run under, so they
# show that no number is written with the user's decimal comma. Safe to run
# repeatedly: it does nothing once the locale exists.
set -euo pipefail
if locale -a 2>/dev/null | grep -qix 'ru_RU.utf8'; then
    exit 0
fi
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Generating the locale ru_RU.UTF-8"
$SUDO localedef -i ru_RU -f UTF-8 ru_RU.UTF-8
