#!/usr/bin/env bash
# Brings a fresh Debian machine to the state the build and the tests need:
# cross compilers, Wine (64-bit and 32-bit), qemu for i386 when the kernel
# cannot run 32-bit code, Xvfb with the window manager openbox (and xprop to
# see that it runs), a CJK font, Wine's own fonts (without them its
# caption buttons show as letters), the test FTP servers (pyftpdlib,
# vsftpd), clang with libFuzzer for the fuzz targets, and a Wine prefix.
# Idempotent: a second run only checks and takes a few seconds.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$here/.wine}
export WINEDEBUG=-all

log() { printf '[setup] %s\n' "$*"; }

need_pkgs=(g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64-i686
  binutils-mingw-w64-x86-64 mingw-w64-i686-dev mingw-w64-x86-64-dev
  wine wine64 wine64-preloader qemu-user-static binfmt-support
  xvfb openbox x11-utils x11-apps imagemagick fonts-wqy-microhei fonts-wine python3-pyftpdlib
  cmake ninja-build googletest g++ make curl openssl vsftpd clang libclang-rt-dev)
need_i386=(wine32:i386 wine32-preloader:i386)

missing=()
for p in "${need_pkgs[@]}" "${need_i386[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  log "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
  apt-get update -qq
  # No package may start its service: vsftpd would take port 21 on every
  # address, while the tests start their own on 127.0.0.1 with a
  # configuration of their own. The policy file is ours only if we made it.
  policy=/usr/sbin/policy-rc.d
  made_policy=
  if [ ! -e "$policy" ]; then
    printf '#!/bin/sh\nexit 101\n' >"$policy" && chmod 755 "$policy" && made_policy=1
  fi
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  if [ -n "$made_policy" ]; then rm -f "$policy"; fi
fi

# A vsftpd system service (from an install without the policy above, or a
# machine that starts services at boot) would hold port 21: stop and disable it.
if [ -d /run/systemd/system ] && systemctl is-enabled vsftpd >/dev/null 2>&1; then
  log "disabling the vsftpd system service"
  systemctl disable --now vsftpd >/dev/null 2>&1 || true
elif [ -x /etc/init.d/vsftpd ] && /etc/init.d/vsftpd status >/dev/null 2>&1; then
  log "stopping the vsftpd system service"
  /etc/init.d/vsftpd stop >/dev/null 2>&1 || true
  update-rc.d vsftpd disable >/dev/null 2>&1 || true
fi

# 32-bit x86 ELF (the i386 Wine loader) runs only through qemu on kernels
# without IA-32 emulation; the binfmt registration is lost on every reboot.
if ! /usr/lib/wine/wine --version >/dev/null 2>&1 && [ -x /usr/bin/qemu-i386-static ]; then
  mkdir -p /usr/libexec/qemu-binfmt
  ln -sf ../../bin/qemu-i386-static /usr/libexec/qemu-binfmt/i386-binfmt-P
  [ -e /proc/sys/fs/binfmt_misc/register ] || mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc
  if [ ! -e /proc/sys/fs/binfmt_misc/qemu-i386 ]; then
    log "registering qemu for i386"
    printf '%s' ':qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:/usr/libexec/qemu-binfmt/i386-binfmt-P:PF' \
      > /proc/sys/fs/binfmt_misc/register
  fi
fi

# The Wine prefix, made headless once. A setup step can crash under qemu, and
# with a display Wine's crash dialog would then wait forever.
if [ ! -f "$WINEPREFIX/.zubedit-ready" ]; then
  log "creating the Wine prefix in $WINEPREFIX"
  rm -rf "$WINEPREFIX"
  env -u DISPLAY wineboot -i >/dev/null 2>&1 </dev/null || true
  reg() { env -u DISPLAY wine reg add "$@" /f >/dev/null 2>&1 </dev/null; }
  reg 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0
  for face in Tahoma 'Microsoft Sans Serif' 'MS Sans Serif'; do
    reg 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' /v "$face" \
      /t REG_MULTI_SZ /d 'wqy-microhei.ttc,WenQuanYi Micro Hei'
  done
  for face in PMingLiU MingLiU 新細明體 SimSun; do
    reg 'HKCU\Software\Wine\Fonts\Replacements' /v "$face" /t REG_SZ /d 'WenQuanYi Micro Hei'
  done
  wineserver -w
  touch "$WINEPREFIX/.zubedit-ready"
fi
# Wine draws the caption buttons with its Marlett font (without it they show
# as the letters "0 1 r"); this Wine does not look for its own fonts where
# fonts-wine puts them, so the prefix gets a copy.
fonts=$WINEPREFIX/drive_c/windows/Fonts
if [ ! -f "$fonts/marlett.ttf" ] && [ -f /usr/share/wine/fonts/marlett.ttf ]; then
  mkdir -p "$fonts"
  cp /usr/share/wine/fonts/marlett.ttf "$fonts/"
fi
log "ready (WINEPREFIX=$WINEPREFIX)"
