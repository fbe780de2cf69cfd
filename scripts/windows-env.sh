# Sourced: where the Windows cross build keeps its one-time set-up, keyed by
# the toolkit's Debian source version and its options, and how Wine runs.
# The version is the one scripts/windows-setup.sh found through apt; before
# the first set-up it is unknown and KNOB_MSW_PREFIX is empty.
KNOB_CACHE=${XDG_CACHE_HOME:-$HOME/.cache}/knob
KNOB_WX_OPTIONS="--disable-shared --enable-accessibility --enable-xrc --with-expat=sys \
--with-libpng=sys --with-zlib=sys --without-libjpeg --without-libtiff --without-liblzma \
--without-opengl --disable-svg --disable-html --disable-aui --disable-propgrid \
--disable-ribbon --disable-richtext --disable-stc --disable-webview \
--disable-mediactrl --disable-sound --disable-webrequest --disable-compat30 \
--disable-tests --without-subdirs"
KNOB_SRC=$KNOB_CACHE/src
KNOB_WX_VERSION=$(cat "$KNOB_CACHE/wxwidgets.version" 2>/dev/null || true)
KNOB_WX_RELEASE=${KNOB_WX_VERSION%%[+~-]*}
KNOB_MSW_PREFIX=""
if [ -n "$KNOB_WX_VERSION" ]; then
  KNOB_MSW_PREFIX=$KNOB_CACHE/wxmsw-$KNOB_WX_VERSION-$(printf '%s' "$KNOB_WX_OPTIONS" | cksum | cut -d' ' -f1)
fi
# Debian keeps Wine's programs in /usr/lib/wine and links them from
# /usr/bin (wine64 from the wine64 package, wineserver from wine).
KNOB_WINE=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
KNOB_WINESERVER=$(command -v wineserver || echo /usr/lib/wine/wineserver64)
WINEPREFIX=$KNOB_CACHE/wineprefix
# Wine has one foreground window a prefix (its server's one desktop), so
# test programs that run at once each take a prefix of their own: slot 0 is
# WINEPREFIX, slot N is WINEPREFIX-N.
KNOB_WINE_SLOTS=${KNOB_WINE_SLOTS:-4}
WINEDEBUG=-all
WINEDLLOVERRIDES="mscoree,mshtml="
export KNOB_CACHE KNOB_WX_OPTIONS KNOB_SRC KNOB_WX_VERSION KNOB_WX_RELEASE \
  KNOB_MSW_PREFIX KNOB_WINE KNOB_WINESERVER WINEPREFIX KNOB_WINE_SLOTS WINEDEBUG WINEDLLOVERRIDES
