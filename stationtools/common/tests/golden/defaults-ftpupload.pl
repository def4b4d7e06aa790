#!/usr/bin/perl

# Sends the FIT files of yesterday, 100% of them

use Net::FTP;

  my $SourcePath = 'c:/SORVANTA-01/FITfiles';

  my $DestinationPath = 'c:/SORVANTA-01/FITbackup';

  my @tnow = localtime(time - 86400);

  my $today = sprintf('%04i%02i%02i', $tnow[5]+1900, $tnow[4]+1, $tnow[3]);

  my $ftp = Net::FTP->new('upload.example.org') or die 'Cannot connect';

        $ftp->login("vantupload","qqqqqqq") or die 'Cannot login ', $ftp->message;



  opendir(my $dh, $SourcePath) or die;

  foreach my $filename (readdir $dh) {

     if ($filename =~ /^XCOUNTRY_(\d\d\d\d)(\d\d)(\d\d)_.*\.fit?$/)



     {

        printf("%s %d%%\n", $filename, 100) if $1.$2.$3 eq $today;

     }

  }

  $ftp->quit;
