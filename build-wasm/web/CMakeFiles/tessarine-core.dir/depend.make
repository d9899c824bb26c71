# Empty dependencies file for tessarine-core.
# This may be replaced when dependencies are built.
