# Empty dependencies file for tessarine_platform.
# This may be replaced when dependencies are built.
