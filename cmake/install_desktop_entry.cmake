# Run by "cmake --install" (and by CPack): writes the menu entry with Exec naming the
# program where this install puts it, so one build installs right under any prefix
# (--prefix ~/.local, /usr/local, the package's /usr).
#
# Set by the install rule: calend_entry_template, calend_entry_name, calend_bindir,
# calend_applications_dir (the last two as GNUInstallDirs gives them).
function(calend_install_desktop_entry)
    foreach(dir calend_bindir calend_applications_dir)
        if(IS_ABSOLUTE "${${dir}}")
            set(${dir}_full "${${dir}}")
        else()
            set(${dir}_full "${CMAKE_INSTALL_PREFIX}/${${dir}}")
        endif()
    endforeach()
    set(CMAKE_INSTALL_FULL_BINDIR "${calend_bindir_full}") # what the template names
    set(entry "$ENV{DESTDIR}${calend_applications_dir_full}/${calend_entry_name}")
    message(STATUS "Installing: ${entry}")
    configure_file("${calend_entry_template}" "${entry}" @ONLY)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entry}")
    set(CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_MANIFEST_FILES}" PARENT_SCOPE)
endfunction()
calend_install_desktop_entry()
