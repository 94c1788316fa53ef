# SPDX-License-Identifier: BSD-3-Clause
# Sourced by the scripts: installs the Debian packages the project needs when
# any is missing. Idempotent and non-interactive; a no-op on a set-up machine.

KELVO_BUILD_PACKAGES=(
    cmake ninja-build ccache g++ pkg-config
    qtbase5-dev qttools5-dev qttools5-dev-tools qttranslations5-l10n libqt5charts5-dev
    zlib1g-dev libminizip-dev libbenchmark-dev libmosquitto-dev
    # The MQTT tests run a real broker and its command-line clients.
    mosquitto mosquitto-clients
    # Archives made and checked by other tools in the archive tests.
    zip unzip python3
    # The bash completion is run by its test.
    bash-completion
)
KELVO_FUZZ_PACKAGES=(clang libclang-rt-dev)
# scripts/package: dpkg-buildpackage with debhelper (the build dependencies come from
# debian/control), and what checks the packages as a Debian user would meet them.
KELVO_PACKAGE_PACKAGES=(
    dpkg-dev devscripts debhelper git
    lintian desktop-file-utils appstream man-db
)

ensure_packages() {
    local missing=()
    local p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" \
            || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing missing packages: ${missing[*]}" >&2
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    # Another apt or dpkg holding the lock is waited for, not taken for a failure.
    $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq \
        --no-install-recommends \
        "${missing[@]}" >&2
}

# Configures (when needed) and builds the tree in $1 with the extra CMake flags that follow.
configure_and_build() {
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
    cmake --build "$dir"
}
